# Install rules for Linux: the program in its own folder with its manual, the command, the menu
# entry, the icons, the AppStream metainfo, the man page and the MIME type of frame data files.
#   cmake --install build --prefix /usr           (a package: scripts/package)
#   DESTDIR=/tmp/root cmake --install build       (into a staging tree)
# The program folder is PREFIX/lib/tazel unless TAZEL_PROGRAM_DIR says otherwise; the program
# keeps its frame data there when its user can write that folder, else in ~/.local/share/tazel.
set(TAZEL_PROGRAM_DIR "lib/tazel" CACHE STRING
    "The program's folder, relative to the install prefix")
set(_desktop "${PROJECT_SOURCE_DIR}/assets/desktop")
set(_icons "${PROJECT_SOURCE_DIR}/assets")

install(TARGETS tazel RUNTIME DESTINATION "${TAZEL_PROGRAM_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/assets/help/Tazel.html" DESTINATION "${TAZEL_PROGRAM_DIR}")

# PREFIX/bin/tazel: a relative symbolic link to the program, so that the tree can be moved.
file(RELATIVE_PATH _to_program "/prefix/bin" "/prefix/${TAZEL_PROGRAM_DIR}/tazel")
install(CODE "
  set(_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${_bin}\")
  file(CREATE_LINK \"${_to_program}\" \"\${_bin}/tazel\" SYMBOLIC)
  message(STATUS \"Installing: \${_bin}/tazel -> ${_to_program}\")")

# The menu entry starts the command with the file a file manager opens with it (%f).
set(TAZEL_COMMAND tazel)
configure_file("${_desktop}/tazel.desktop.in" "${CMAKE_BINARY_DIR}/install/tazel.desktop" @ONLY)
configure_file("${_desktop}/org.tazel.Tazel.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/install/org.tazel.Tazel.metainfo.xml" @ONLY)
configure_file("${_desktop}/tazel.1" "${CMAKE_BINARY_DIR}/install/tazel.1" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/install/tazel.desktop" DESTINATION share/applications)
install(FILES "${CMAKE_BINARY_DIR}/install/org.tazel.Tazel.metainfo.xml" DESTINATION share/metainfo)
install(FILES "${CMAKE_BINARY_DIR}/install/tazel.1" DESTINATION share/man/man1)
install(FILES "${_desktop}/tazel-mime.xml" DESTINATION share/mime/packages RENAME tazel.xml)

install(FILES "${_icons}/tazel-32.png" DESTINATION share/icons/hicolor/32x32/apps RENAME tazel.png)
# Every rendering in assets/icons, each at its size (tazel-NN.png into NNxNN), as scripts/install.
file(GLOB _sized_icons "${_icons}/icons/tazel-*.png")
foreach(icon ${_sized_icons})
  string(REGEX REPLACE ".*/tazel-([0-9]+)\\.png$" "\\1" size "${icon}")
  install(FILES "${icon}" DESTINATION "share/icons/hicolor/${size}x${size}/apps" RENAME tazel.png)
endforeach()
