# Refuses an include that runs up a layer. Run as a build step before any layer
# compiles: cmake -DROOT=<source dir> -DSTAMP=<file> -P LayerCheck.cmake
#
# Layers, bottom up (a source may include headers of its own layer and below):
#   0 platform  platform/*, platform/win32/*, platform/posix/* (not Ui*)
#   1 ui        platform/ui/*, platform/win32/Ui*, platform/posix/Ui*
#   2 core      core/*
#   3 engine    engine/*      3 advanced  advanced/* (advanced may include engine,
#                                          engine never includes advanced)
#   4 options, shell (the forms; each may include the other)
#   5 program   program/*
# Only platform/win32/ and the program include <windows.h>.

function(layer_of path out_rank out_name)
  if(path MATCHES "^program/")
    set(r 5)
    set(n program)
  elseif(path MATCHES "^platform/ui/" OR path MATCHES "^platform/(win32|posix)/Ui[^/]*$")
    set(r 1)
    set(n ui)
  elseif(path MATCHES "^platform/")
    set(r 0)
    set(n platform)
  elseif(path MATCHES "^core/")
    set(r 2)
    set(n core)
  elseif(path MATCHES "^engine/")
    set(r 3)
    set(n engine)
  elseif(path MATCHES "^advanced/")
    set(r 3)
    set(n advanced)
  elseif(path MATCHES "^options/")
    set(r 4)
    set(n options)
  elseif(path MATCHES "^shell/")
    set(r 4)
    set(n shell)
  else()
    set(r -1)
    set(n "")
  endif()
  set(${out_rank} ${r} PARENT_SCOPE)
  set(${out_name} ${n} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/platform/*.cpp ${ROOT}/platform/*.h ${ROOT}/core/*.cpp ${ROOT}/core/*.h
  ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/advanced/*.cpp ${ROOT}/advanced/*.h
  ${ROOT}/options/*.cpp ${ROOT}/options/*.h ${ROOT}/shell/*.cpp ${ROOT}/shell/*.h
  ${ROOT}/program/*.cpp ${ROOT}/program/*.h)

set(faults "")
foreach(src ${sources})
  layer_of(${src} rank name)
  file(STRINGS ${ROOT}/${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      layer_of(${header} hrank hname)
      if(hrank GREATER rank OR (name STREQUAL "engine" AND hname STREQUAL "advanced"))
        string(APPEND faults "  ${src} (${name}) includes ${header} (${hname})\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<[Ww]indows\\.h>")
      if(NOT src MATCHES "^(platform/win32|program)/")
        string(APPEND faults "  ${src} includes <windows.h> outside platform/win32 and the program\n")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that run up a layer:\n${faults}")
endif()
file(WRITE ${STAMP} "layers checked\n")
