# cmake -DTREE=tree -DDATA=data -DOUT=dir -P SuiteTree.cmake
# The suite's own copy of the built tree, taken once per run, with the
# player's files as a fresh build makes them: shipped options, no scores,
# an empty query cache. The copy is made beside the tree and renamed into
# its place, so another run's scratch trees, which link the tree's
# folders by name, find whole folders at every moment but one rename.
get_filename_component(parent "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${parent}")
string(RANDOM LENGTH 12 tag)
set(fresh "${OUT}.new-${tag}")
set(old "${OUT}.old-${tag}")
file(COPY "${TREE}/" DESTINATION "${fresh}")
file(REMOVE "${fresh}/HighScore/high_score.xml")
configure_file("${DATA}/Options/defaults.xml" "${fresh}/Options/options.xml" COPYONLY)
file(GLOB cached "${fresh}/Cache/*")
if(cached)
  file(REMOVE_RECURSE ${cached})
endif()
# The fresh copy and the tree change places in one step where the system
# can (renameat2 with RENAME_EXCHANGE), else by two renames in a row. A
# run renaming at the same moment leaves its own fresh copy in place,
# which serves as well as this one.
set(swap [=[
import ctypes, os, sys
fresh, out = sys.argv[1], sys.argv[2]
if os.path.isdir(out):
    libc = ctypes.CDLL(None, use_errno=True)
    if getattr(libc, "renameat2", None) and libc.renameat2(-100, fresh.encode(), -100, out.encode(), 2) == 0:
        sys.exit(0)
    os.rename(out, out + ".old-" + os.path.basename(fresh).rsplit("-", 1)[-1])
os.rename(fresh, out)
]=])
execute_process(COMMAND python3 -c "${swap}" "${fresh}" "${OUT}" RESULT_VARIABLE moved ERROR_QUIET)
if(NOT moved EQUAL 0)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E rename "${OUT}" "${old}" RESULT_VARIABLE ignored ERROR_QUIET)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E rename "${fresh}" "${OUT}" RESULT_VARIABLE moved ERROR_QUIET)
endif()
if(NOT moved EQUAL 0 AND NOT IS_DIRECTORY "${OUT}")
  message(FATAL_ERROR "the suite tree ${OUT} could not be put in place")
endif()
file(REMOVE_RECURSE "${fresh}" "${old}")
