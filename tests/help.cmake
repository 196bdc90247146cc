# SPDX-License-Identifier: MIT
# The programs' help pages and what the build makes of them: manual pages that
# say what --help says, and shell completion that offers what --help lists.
quorvel_test(tst_help SOURCES tst_help.cpp)
set(_programs $<TARGET_FILE:quorvel> $<TARGET_FILE:quorvelctl> $<TARGET_FILE:quorvel-server>)
add_test(NAME manpages COMMAND bash ${CMAKE_SOURCE_DIR}/tools/test_manpages.sh ${CMAKE_BINARY_DIR}/packaging/man
         ${_programs})
add_test(NAME completion COMMAND bash ${CMAKE_SOURCE_DIR}/tools/test_completion.sh $<TARGET_FILE:quorvelctl>
         ${CMAKE_SOURCE_DIR}/packaging/completion)
set_tests_properties(manpages completion PROPERTIES ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0")
set_tests_properties(manpages PROPERTIES SKIP_RETURN_CODE 77)
