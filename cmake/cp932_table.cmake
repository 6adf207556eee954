# The CP932 tables of builds without the C library's converter, generated
# from the build machine's C library: bomp_cp932_table(<target>) adds them
# for the target's os/web/cp932_table.cpp.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(bomp_cp932_table target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  add_custom_command(
    OUTPUT ${dir}/cp932_table.inc
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/cp932_table.py > ${dir}/cp932_table.inc
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/cp932_table.py
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/cp932_table.inc)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
