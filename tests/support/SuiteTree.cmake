# cmake -DTREE=tree -DDATA=data -DOUT=dir -P SuiteTree.cmake
# The suite's own copy of the built tree, taken once per run, with the
# player's files as a fresh build makes them: shipped options, no scores,
# an empty query cache.
file(REMOVE_RECURSE "${OUT}")
get_filename_component(parent "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${parent}")
file(COPY "${TREE}/" DESTINATION "${OUT}")
file(REMOVE "${OUT}/HighScore/high_score.xml")
configure_file("${DATA}/Options/defaults.xml" "${OUT}/Options/options.xml" COPYONLY)
file(GLOB cached "${OUT}/Cache/*")
if(cached)
  file(REMOVE_RECURSE ${cached})
endif()
