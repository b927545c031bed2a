# Empties every test's temporary directory before a run, so nothing a
# previous run left behind can make a test pass or fail.
file(GLOB _dirs LIST_DIRECTORIES true "${ROOT}/*")
foreach(d IN LISTS _dirs)
  if(IS_DIRECTORY "${d}")
    file(REMOVE_RECURSE "${d}")
    file(MAKE_DIRECTORY "${d}")
  endif()
endforeach()
