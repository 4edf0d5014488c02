# The files below the calling folder, less those of the subfolder `except`.
function(frag_folder_files result except)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h CMakeLists.txt)
    if(except)
        list(FILTER files EXCLUDE REGEX "^${except}/")
    endif()
    set(${result} ${files} PARENT_SCOPE)
endfunction()

# frag_library(<name> [EXCEPT <subfolder>] [LINK <public dependency>...])
# Makes the calling folder a static library. Includes are written from src/ down.
function(frag_library name)
    cmake_parse_arguments(ARG "" "EXCEPT" "LINK" ${ARGN})
    frag_folder_files(files "${ARG_EXCEPT}")
    add_library(${name} STATIC ${files})
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# frag_test(<name> [THREADED] [EXCEPT <subfolder>] LINK <library>...)
# Makes the calling folder a GoogleTest program; each of its tests runs in a process of its own.
# THREADED tests are the ones that CI runs under ThreadSanitizer.
function(frag_test name)
    cmake_parse_arguments(ARG "THREADED" "EXCEPT" "LINK" ${ARGN})
    frag_folder_files(files "${ARG_EXCEPT}")
    add_executable(${name} ${files})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gmock GTest::gtest_main)
    set(label plain)
    if(ARG_THREADED)
        set(label threaded)
        add_dependencies(threaded_tests ${name})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS ${label} TIMEOUT 300)
endfunction()
