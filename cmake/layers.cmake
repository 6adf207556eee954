# One library per layer, each linking only the layers below it, so that a call
# into a higher layer fails to link:
#   platform < errors < data < screen < frame < game < the executable
# (scripts/check_layers.sh checks the includes the same way).
#
# The platform layer is built from whole folders of src/platform/: its root
# (the contract and the portable code), kit/ (what every window backend
# shares), replay/ (input scripts, recorder, service counts), the headless
# backend, and the folders each build names: its system's counterparts under
# os/ and its window backend under backends/ (the desktop backend is the
# module bomp_qt instead, see CMakeLists.txt).
#
#   bomp_layers(PLATFORM_FOLDERS folder... PLATFORM_LIBRARIES library...)
#
# BOMP_PLATFORM_FOLDERS then names the folders below src/platform/ the layer
# is built from, beside its root (the tests of tests/platform/ take the same).
function(bomp_layer layer)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
  add_library(bomp_${layer} STATIC ${sources})
  target_include_directories(bomp_${layer} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(bomp_${layer} PUBLIC ${ARGN})
endfunction()

function(bomp_layers)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "PLATFORM_FOLDERS;PLATFORM_LIBRARIES")
  bomp_layer(platform ${arg_PLATFORM_LIBRARIES})
  set(folders kit replay backends/headless ${arg_PLATFORM_FOLDERS})
  foreach(folder ${folders})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/${folder}/*.cpp)
    target_sources(bomp_platform PRIVATE ${sources})
  endforeach()
  set(BOMP_PLATFORM_FOLDERS ${folders} PARENT_SCOPE)
  target_compile_definitions(bomp_platform PUBLIC BOMP_VERSION="${PROJECT_VERSION}")
  bomp_layer(errors)
  bomp_layer(data bomp_errors bomp_platform)
  bomp_layer(screen bomp_data)
  bomp_layer(frame bomp_screen)
  bomp_layer(game bomp_frame)
endfunction()
set(BOMP_LAYERS platform errors data screen frame game)
