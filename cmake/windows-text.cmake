# Writes text files as Windows programs read them: UTF-8 with its byte-order
# mark (so that Notepad of every Windows takes it as UTF-8, not as the ANSI
# code page) and CR LF line ends.
#   cmake -DOUT=FILE -DIN="FILE[|FILE...]" [-DHEADINGS=ON] -P windows-text.cmake
# More than one input file are joined, each after a heading with its name
# when HEADINGS is on.
string(REPLACE "|" ";" IN "${IN}")
string(ASCII 239 187 191 bom)
set(text "")
foreach(file IN LISTS IN)
  file(READ ${file} content)
  string(FIND "${content}" "${bom}" at)
  if(at EQUAL 0)
    string(LENGTH "${bom}" length)
    string(SUBSTRING "${content}" ${length} -1 content)
  endif()
  if(HEADINGS)
    get_filename_component(name ${file} NAME)
    string(APPEND text "==== ${name} ====\n\n")
  endif()
  string(APPEND text "${content}")
  if(HEADINGS)
    string(APPEND text "\n\n")
  endif()
endforeach()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${bom}${text}")
