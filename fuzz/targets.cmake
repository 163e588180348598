# The fuzz targets' own sources and the test helpers they run over, shared by the libFuzzer build
# (fuzz/CMakeLists.txt) and the stand-in loop of the test build (tests/CMakeLists.txt).
set(VELMORIA_FUZZ_TARGET_SOURCES
    ${CMAKE_SOURCE_DIR}/fuzz/dlc_packages_target.cpp
    ${CMAKE_SOURCE_DIR}/fuzz/event_scripts_target.cpp
    ${CMAKE_SOURCE_DIR}/fuzz/fuzz_files.cpp ${CMAKE_SOURCE_DIR}/fuzz/fuzz_files.h
    ${CMAKE_SOURCE_DIR}/fuzz/fuzz_target.cpp ${CMAKE_SOURCE_DIR}/fuzz/fuzz_target.h
    ${CMAKE_SOURCE_DIR}/fuzz/json_text_target.cpp
    ${CMAKE_SOURCE_DIR}/fuzz/mod_json_target.cpp
    ${CMAKE_SOURCE_DIR}/fuzz/package_seeds.cpp ${CMAKE_SOURCE_DIR}/fuzz/package_seeds.h
    ${CMAKE_SOURCE_DIR}/fuzz/records_target.cpp)
