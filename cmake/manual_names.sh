# The one-line summary of each program's manual page (its NAME section),
# through the catalogue like every other sentence. Read by the build
# (cmake/Install.cmake), not run.
tarnwick=$(gettext "check a regular expression while you type")
tarnwick_check=$(gettext "evaluate a regular expression against a text as the Tarnwick window does")
tarnwick_cipher=$(gettext "the Tarnwick string cipher on the command line")
