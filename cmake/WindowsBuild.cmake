# What the Windows build needs beyond the shared rules: GoogleTest built from source with the
# cross compiler, the resource compiler, and the rule for a program's executable.

enable_language(RC)

# Debian's googletest source package; any GoogleTest source tree will do.
set(HALVERN_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")
if(NOT EXISTS ${HALVERN_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "The Windows build compiles GoogleTest from source and found none in "
        "${HALVERN_GTEST_SOURCE_DIR}: install the googletest package or set HALVERN_GTEST_SOURCE_DIR")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${HALVERN_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(target gtest gtest_main gmock gmock_main)
    if(TARGET ${target} AND NOT TARGET GTest::${target})
        add_library(GTest::${target} ALIAS ${target})
    endif()
endforeach()

# A program of the suite as a Windows GUI executable: its entry point, its resource script (icon
# and version), the Win32 platform layer and the backend the environment chooses. The resources
# compile apart because the compiler's warning options mean nothing to the resource compiler.
function(halvern_win32_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "RESOURCES" "SOURCES;LIBRARIES")
    add_library(${name}_resources OBJECT ${arg_RESOURCES})
    target_include_directories(${name}_resources PRIVATE ${PROJECT_SOURCE_DIR}/halvgate/res)
    set_source_files_properties(${arg_RESOURCES} PROPERTIES
        OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/halvgate/res/halvgate.ico)
    add_executable(${name} WIN32 ${arg_SOURCES} $<TARGET_OBJECTS:${name}_resources>)
    halvern_warnings(${name})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} halvern_platform_win32 halvern_ui_env)
endfunction()
