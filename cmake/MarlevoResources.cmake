# marlevo_resources(<target> MODULE <name> [EXECUTABLE | STANDALONE] SCRIPTS a.rc b.rc ... [INCLUDES dir...])
# Compiles the resource scripts with rcc into one generated source added to
# the target. STANDALONE: a table the module reads itself, not registered with
# the platform (for modules that link nothing of it, the device plug-ins). Scripts, the headers they include and the files they name are
# tracked through a depfile, so editing any of them regenerates that source.
function(marlevo_resources target)
  cmake_parse_arguments(A "EXECUTABLE;STANDALONE" "MODULE" "SCRIPTS;INCLUDES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/resources_${A_MODULE}.cpp)
  set(args --module ${A_MODULE} -o ${out} --depfile ${out}.d -I ${CMAKE_SOURCE_DIR})
  if(A_EXECUTABLE)
    list(APPEND args --executable)
  endif()
  if(A_STANDALONE)
    list(APPEND args --standalone)
  endif()
  foreach(dir ${A_INCLUDES})
    list(APPEND args -I ${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND rcc ${args} ${A_SCRIPTS}
    DEPENDS rcc ${A_SCRIPTS}
    DEPFILE ${out}.d
    COMMENT "Compiling resources of ${A_MODULE}")
  target_sources(${target} PRIVATE ${out})
  # every module names its tables alike, so each compiles alone
  set_source_files_properties(${out} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
