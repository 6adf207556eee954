// The arithmetic of a picture shown enlarged: the factor that fits, the
// centred fullscreen picture, client and image pixels, and the enlarged copy
// of a part against a pixel-by-pixel reading of what the client area shows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/picture_scale.h"

namespace bomp::platform {
namespace {

TEST(PictureScale, TheLargestFactorThatFits) {
  struct Case {
    int most, roomWidth, roomHeight, want;
  };
  for (const Case& c : {
           Case{4, 2560, 1728, 4},  // exactly four times 640 x 432
           Case{4, 2559, 1728, 3},  // a pixel short
           Case{4, 1920, 1080, 2},  // the height decides
           Case{3, 1000, 400, 1},   // not even once: 1 all the same
           Case{2, 5000, 5000, 2},  // never more than asked
           Case{1, 100, 100, 1},
           Case{0, 5000, 5000, 1},
       }) {
    EXPECT_EQ(LargestFittingFactor(c.most, [&](int f) { return 640 * f <= c.roomWidth && 432 * f <= c.roomHeight; }),
              c.want)
        << c.most << " in " << c.roomWidth << " x " << c.roomHeight;
  }
}

TEST(PictureScale, FullscreenIsTheLargestWholeFactorCentred) {
  struct Case {
    int width, height, viewWidth, viewHeight;
    PictureScale want;
  };
  for (const Case& c : {
           Case{640, 432, 1920, 1080, {2, 320, 108}},
           Case{640, 432, 2560, 1440, {3, 320, 72}},
           Case{640, 432, 1280, 864, {2, 0, 0}},   // fits exactly
           Case{640, 432, 1281, 865, {2, 0, 0}},   // an odd pixel left over: to the right and below
           Case{640, 432, 1283, 867, {2, 1, 1}},
           Case{640, 432, 800, 600, {1, 80, 84}},
           Case{640, 432, 600, 400, {1, -20, -16}},  // smaller than the picture: its middle shown
           Case{7, 5, 50, 50, {7, 0, 7}},          // odd sizes
           Case{0, 432, 800, 600, {1, 0, 0}},      // no picture
       }) {
    const PictureScale got = CentredIn(c.width, c.height, c.viewWidth, c.viewHeight);
    EXPECT_EQ(got.factor, c.want.factor) << c.viewWidth << " x " << c.viewHeight;
    EXPECT_EQ(got.originX, c.want.originX) << c.viewWidth << " x " << c.viewHeight;
    EXPECT_EQ(got.originY, c.want.originY) << c.viewWidth << " x " << c.viewHeight;
  }
}

TEST(PictureScale, ClientAndImagePixels) {
  const PictureScale scale{3, 10, 20};
  struct Case {
    double client;
    int origin, want;
  };
  for (const Case& c : {Case{10, 10, 0}, Case{12.9, 10, 0}, Case{13, 10, 1}, Case{9, 10, -1}, Case{7, 10, -1},
                        Case{6.5, 10, -2}}) {
    EXPECT_EQ(ImagePixel(c.client, c.origin, 3), c.want) << c.client;
  }
  EXPECT_EQ(ClientBox({1, 2, 4, 5}, scale), (ImagePart{13, 26, 12, 15}));
  struct Box {
    ImagePart client, under, whole;
  };
  for (const Box& b : {
           Box{{13, 26, 12, 15}, {1, 2, 4, 5}, {1, 2, 4, 5}},  // whole pixels
           Box{{14, 27, 10, 13}, {1, 2, 4, 5}, {2, 3, 2, 3}},  // a pixel short of them all round
           Box{{14, 26, 1, 1}, {1, 2, 1, 1}, {2, 2, -1, 0}},   // inside one pixel: none whole
           Box{{4, 14, 9, 9}, {-2, -2, 3, 3}, {-2, -2, 3, 3}},  // left of and above the picture
       }) {
    EXPECT_EQ(PixelsUnder(b.client, scale), b.under) << b.client.x << "," << b.client.y;
    EXPECT_EQ(PixelsCoveredWhole(b.client, scale), b.whole) << b.client.x << "," << b.client.y;
  }
}

TEST(PictureScale, TheEnlargedCopyOfAPartIsWhatTheClientAreaShows) {
  // A picture of odd size, every pixel its own.
  constexpr int kWidth = 7, kHeight = 5;
  std::vector<Pixel> image(kWidth * kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) image[i] = 0xFF000000u | static_cast<Pixel>(i * 0x010203);
  for (const PictureScale scale : {PictureScale{1, 0, 0}, PictureScale{2, 0, 0}, PictureScale{3, 5, 2},
                                   PictureScale{4, 1, 3}, PictureScale{5, 3, 0}}) {
    const int viewWidth = scale.originX + kWidth * scale.factor, viewHeight = scale.originY + kHeight * scale.factor;
    for (const ImagePart box : {ImagePart{scale.originX, scale.originY, kWidth * scale.factor, kHeight * scale.factor},
                                ImagePart{scale.originX + 1, scale.originY + 1, 5, 4},
                                ImagePart{scale.originX + scale.factor, scale.originY, scale.factor * 2, 1},
                                ImagePart{viewWidth - 3, viewHeight - 2, 3, 2}}) {
      std::vector<Pixel> view(static_cast<std::size_t>(viewWidth) * viewHeight, 0);
      // The source holds the image pixels under the box only, as a backend
      // that reads them first has them.
      const ImagePart under = PixelsUnder(box, scale);
      std::vector<Pixel> source(static_cast<std::size_t>(under.width) * under.height);
      for (int y = 0; y < under.height; ++y) {
        for (int x = 0; x < under.width; ++x) source[y * under.width + x] = image[(under.y + y) * kWidth + under.x + x];
      }
      CopyEnlarged(view.data(), viewWidth, box, scale, source.data(), under.width, under.x, under.y);
      for (int y = 0; y < viewHeight; ++y) {
        for (int x = 0; x < viewWidth; ++x) {
          const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
          const Pixel want = inside ? image[ImagePixel(y, scale.originY, scale.factor) * kWidth +
                                            ImagePixel(x, scale.originX, scale.factor)]
                                    : 0;
          ASSERT_EQ(view[y * viewWidth + x], want) << "factor " << scale.factor << ", box at " << box.x << ","
                                                   << box.y << ", pixel " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bomp::platform
