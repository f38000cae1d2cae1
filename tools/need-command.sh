# Sourced by the measuring and screenshot scripts:
#   need_command COMMAND PACKAGE
# installs the Debian package when the command is missing (through sudo when
# not root).
need_command() {
  command -v "$1" > /dev/null && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "$2"
}
