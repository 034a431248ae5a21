# The program with the files installed beside it: kvo_program(TARGET FOLDER [SOURCES...])
# builds FOLDER/KVO.exe and puts tips.dll, menus.dll, res\ and Help.chm beside it.

# Help.chm from our HTML help sources (res/help), compiled by Free Pascal's chmcmd.
find_program(KVO_CHMCMD chmcmd REQUIRED)
file(GLOB KVO_HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/help/*)
set(KVO_HELP_CHM ${CMAKE_BINARY_DIR}/help/Help.chm)
add_custom_command(OUTPUT ${KVO_HELP_CHM}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/help
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/res/help ${CMAKE_BINARY_DIR}/help
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/help ${KVO_CHMCMD} --verbosity 0 Help.hhp
  DEPENDS ${KVO_HELP_SOURCES}
  COMMENT "Compiling Help.chm"
  VERBATIM)
add_custom_target(kvo_help DEPENDS ${KVO_HELP_CHM})

# windres reports no dependencies of its own.
file(GLOB KVO_RC_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/kvo.manifest ${CMAKE_SOURCE_DIR}/res/art/*.bmp
     ${CMAKE_SOURCE_DIR}/res/art/*.ico)
set_source_files_properties(${CMAKE_SOURCE_DIR}/res/kvo.rc PROPERTIES OBJECT_DEPENDS "${KVO_RC_INPUTS}")

# The program's own layer, above shell: its entry point, compiled once for every
# program built from it.
add_library(kvo_entry OBJECT ${CMAKE_SOURCE_DIR}/program/Main.cpp)
target_link_libraries(kvo_entry PUBLIC kvo_lib)
add_dependencies(kvo_entry kvo_layer_check)

function(kvo_program target folder)
  add_executable(${target} WIN32 ${CMAKE_SOURCE_DIR}/res/kvo.rc ${ARGN})
  target_link_libraries(${target} PRIVATE kvo_entry)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME KVO RUNTIME_OUTPUT_DIRECTORY ${folder})
  add_dependencies(${target} kvo_help)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/res
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/res/tips.dll ${CMAKE_SOURCE_DIR}/res/menus.dll
            ${KVO_HELP_CHM} ${folder}/
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/res/web ${folder}/res
    VERBATIM)
endfunction()
