# packages.sh: sourced by the scripts that install what they need.
#   . "$top/tools/packages.sh"
#   need_packages PKG...
# need_packages installs the Debian packages among PKG that are not installed
# (as root; apt-get update only when the plain install fails), or, not root,
# names them and exits 1.

# Installed, not merely known to dpkg (a removed package keeps a status entry).
installed() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

need_packages() {
  need=""
  for pkg in "$@"; do
    installed "$pkg" || need="$need $pkg"
  done
  [ -n "$need" ] || return 0
  if [ "$(id -u)" = 0 ]; then
    echo "installing:$need"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $need >/dev/null 2>&1 || {
      apt-get update -q >/dev/null
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q $need >/dev/null
    }
  else
    echo "missing packages:$need (run as root, or install them)" >&2
    exit 1
  fi
}
