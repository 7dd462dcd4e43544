# The colouring history's memory against a whole frame a step: a plain
# measuring program (no benchmark library), built with the benchmarks
# (-DPEMBOL_BENCH=ON) and run with their build's tests (label bench), failing
# when the history needs 8 MiB or more.
add_executable(pembol-history-memory ${PROJECT_SOURCE_DIR}/bench/history_memory.cpp)
target_link_libraries(pembol-history-memory PRIVATE pembol_program pembol_book pembol_headless)
target_compile_definitions(pembol-history-memory PRIVATE PEMBOL_PICTURES_DIR="${PROJECT_SOURCE_DIR}/pictures")
if(PEMBOL_TESTS AND GTest_FOUND)
  add_test(NAME HistoryMemory COMMAND pembol-history-memory)
  set_tests_properties(HistoryMemory PROPERTIES LABELS bench)
endif()
