# cmake -DFOLDER=<path> -P FreshFolder.cmake: an empty folder at <path>, whatever was there.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
