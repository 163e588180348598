# Configures the game with the release preset in a folder of its own and fails unless every
# compile command of the application module keeps debug lines out of the game's output.
# Arguments: SOURCE_DIR (the checkout) and BINARY_DIR (the folder for the configuration).
execute_process(
    COMMAND ${CMAKE_COMMAND} --preset release -S ${SOURCE_DIR} -B ${BINARY_DIR}
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The release configuration failed:\n${output}")
endif()

file(READ ${BINARY_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(module_commands 0)
set(printing "")
foreach(index RANGE ${last})
    string(JSON command GET "${commands}" ${index} command)
    if(NOT command MATCHES " -o app/CMakeFiles/App\\.dir/")
        continue()
    endif()
    math(EXPR module_commands "${module_commands} + 1")
    if(NOT command MATCHES " -DQT_NO_DEBUG_OUTPUT ")
        string(JSON file GET "${commands}" ${index} file)
        list(APPEND printing ${file})
    endif()
endforeach()
if(module_commands EQUAL 0)
    message(FATAL_ERROR "No compile command of the application module was found")
endif()
if(printing)
    list(JOIN printing "\n  " files)
    message(FATAL_ERROR "These files of the release game write debug lines:\n  ${files}")
endif()
message(STATUS "${module_commands} files of the release game write no debug line")
