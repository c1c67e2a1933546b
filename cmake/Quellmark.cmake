# Helpers shared by every CMakeLists of the project.

# Shadowed names and an else that could belong to either if fail the build.
set(QM_WARNINGS -Wall -Wextra -Wshadow -Wno-unused-parameter -Werror=shadow -Werror=dangling-else)
set(QM_TREE_DIR "${CMAKE_BINARY_DIR}/tree")

# The sanitizers' checks stay whole at -O1, which takes away most of the
# unoptimised build's cost (several times over in the template-heavy
# loops), as the sanitizers' own guides advise.
if(QM_SANITIZE)
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# qm_library(target folder [EXCLUDE files...]): a static library of the
# folder's own sources (not those of its subfolders, nor the files named
# after EXCLUDE), or an interface library while it has none.
function(qm_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(name IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/${folder}/${name}")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_compile_options(${target} PRIVATE ${QM_WARNINGS})
    # The fuzz targets see coverage of the code they drive, not only of
    # their own harness.
    if(QM_FUZZ)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

# qm_link(target deps...): links a folder library to the ones it calls.
function(qm_link target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${ARGN})
  else()
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
endfunction()

# qm_tree_generator(target args...): a tool the build runs to write
# generated files (pictures, fonts, sounds) into the data tree; it is run
# as `tool ARGS... --out TREE_DIR`.
function(qm_tree_generator target)
  set_property(GLOBAL APPEND PROPERTY QM_TREE_GENERATORS ${target})
  set_property(GLOBAL PROPERTY QM_TREE_GENERATOR_ARGS_${target} "${ARGN}")
endfunction()

# Copies data/ into the build's tree and runs every generator. A rebuild
# never overwrites a player's options or scores; the query cache is
# emptied whenever the tree is regenerated. What the build made is
# recorded in tree.manifest for the suite.
function(qm_assemble_tree)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/data/*")
  get_property(generators GLOBAL PROPERTY QM_TREE_GENERATORS)
  set(commands "")
  set(deps "")
  foreach(gen IN LISTS generators)
    get_property(args GLOBAL PROPERTY QM_TREE_GENERATOR_ARGS_${gen})
    list(APPEND commands COMMAND $<TARGET_FILE:${gen}> ${args} --out "${QM_TREE_DIR}")
    list(APPEND deps ${gen})
  endforeach()
  set(stamp "${CMAKE_BINARY_DIR}/tree.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/data -DDST=${QM_TREE_DIR}
            -P "${PROJECT_SOURCE_DIR}/cmake/CopyTree.cmake"
    ${commands}
    COMMAND ${CMAKE_COMMAND} -DTREE=${QM_TREE_DIR} -DMANIFEST=${QM_TREE_DIR}.manifest
            -P "${PROJECT_SOURCE_DIR}/cmake/TreeManifest.cmake"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${data_files} ${deps} "${PROJECT_SOURCE_DIR}/cmake/CopyTree.cmake"
            "${PROJECT_SOURCE_DIR}/cmake/TreeManifest.cmake"
    COMMENT "Assembling the data tree in ${QM_TREE_DIR}"
    VERBATIM)
  add_custom_target(tree ALL DEPENDS "${stamp}")
endfunction()
