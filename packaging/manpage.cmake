# SPDX-License-Identifier: MIT
# Build step: a program's manual page from its own help, compressed as Debian
# wants it.   cmake -DPROGRAM=<file> -DPAGE=<name>.<section> -P manpage.cmake
cmake_minimum_required(VERSION 3.21)
# An instrumented build's leak report at exit is not this step's business.
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(COMMAND ${PROGRAM} --help=man OUTPUT_FILE ${PAGE} RESULT_VARIABLE status)
file(SIZE ${PAGE} size)
if(NOT status EQUAL 0 OR size EQUAL 0)
  file(REMOVE ${PAGE})
  message(FATAL_ERROR "${PROGRAM} --help=man failed: ${status}")
endif()
# -n: no name or time stamp in the archive, so the page is the same every build.
execute_process(COMMAND gzip -9nf ${PAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${PAGE} failed: ${status}")
endif()
