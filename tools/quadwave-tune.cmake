# quadwave-tune: writes module files from tune text and dumps them back. Its classes
# form the library qw_tune, which the tune tests link as well.
file(GLOB QW_TUNE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tune/*.cpp)
list(REMOVE_ITEM QW_TUNE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tune/main.cpp)
add_library(qw_tune STATIC ${QW_TUNE_SOURCES})
target_link_libraries(qw_tune PUBLIC qw_module)

add_executable(quadwave-tune ${CMAKE_CURRENT_LIST_DIR}/tune/main.cpp)
target_link_libraries(quadwave-tune PRIVATE qw_tune)

# The tests of tests/tools are made one executable per file, linked with the module
# libraries only; once they exist, the tune tests also get qw_tune and the built tool.
function(qw_tune_link_tests)
  file(GLOB tune_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/Tune*Test.cpp)
  foreach(test ${tune_tests})
    get_filename_component(name ${test} NAME_WE)
    if(TARGET tools_${name})
      target_link_libraries(tools_${name} PRIVATE qw_tune)
      add_dependencies(tools_${name} quadwave-tune)
      if(NOT CMAKE_CROSSCOMPILING)
        target_compile_definitions(tools_${name} PRIVATE QW_TUNE_RUNS_TOOL=1)
      endif()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qw_tune_link_tests)
