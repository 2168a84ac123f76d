#!/usr/bin/env bash
# The README's two commands on a fresh machine: a minimal Debian 12 (debootstrap's minbase, from
# the Debian mirror this machine's apt uses), a clean clone of this repository's current commit
# inside it, then ./scripts/run-demo.sh and ./scripts/run-tests.sh run there as root in a chroot
# (with this machine's /proc, /dev, /sys and /tmp mounted in it while they run), and the Debian
# package made, installed and started there.
# Needs root. Takes long (the chroot starts with no compiler and no build cache).
#   fresh-machine-check.sh [FOLDER]   the new system goes into FOLDER (default: a new folder
#                                     under /var/tmp); it is kept for a look afterwards
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine-check.sh: debootstrap and chroot need root" >&2
  exit 2
fi
"$root/scripts/install-deps.sh" fresh

# The first Debian archive (not the security one) named in apt's sources, one-line or deb822.
mirror="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
  grep -oE 'https?://[^ ]+/debian/?( |$)' | grep -v security | head -n 1 | tr -d ' ' || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
folder="${1:-$(mktemp -d /var/tmp/morvanta-fresh.XXXXXX)}"
system="$folder/system"
commit="$(git -C "$root" rev-parse HEAD)"
echo "== Debian 12 (minbase) from $mirror into $system"
debootstrap --variant=minbase bookworm "$system" "$mirror"

echo "== A clean clone of $commit"
git clone --quiet --no-local "$root" "$system/root/morvanta"
git -C "$system/root/morvanta" checkout --quiet --detach "$commit"
cp /etc/resolv.conf "$system/etc/resolv.conf"

mounted=()
unmount_all() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[i]}" || umount -lR "${mounted[i]}" || true
  done
}
trap unmount_all EXIT
mount -t proc proc "$system/proc" && mounted+=("$system/proc")
for shared in dev sys; do
  mount --rbind "/$shared" "$system/$shared" && mounted+=("$system/$shared")
  mount --make-rslave "$system/$shared"
done
# The chroot shares this machine's network, and with it the X servers' sockets: it shares /tmp
# too, so that xvfb-run -a there sees the lock files of the displays in use here and picks
# another.
mount --bind /tmp "$system/tmp" && mounted+=("$system/tmp")

# The chroot shares this machine's network, and with it the certificate authorities this machine
# trusts there (a network whose proxy signs TLS itself needs its own): Node, and so npm, reads
# them from NODE_EXTRA_CA_CERTS where this machine sets it.
extra_certificates=()
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
  cp "$NODE_EXTRA_CA_CERTS" "$system/etc/this-machines-ca-certificates.crt"
  extra_certificates=(NODE_EXTRA_CA_CERTS=/etc/this-machines-ca-certificates.crt)
fi

in_chroot() {
  chroot "$system" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" "${extra_certificates[@]}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/bash -c "cd /root/morvanta && $1"
}
# Last, as a user of the package would: packed from that build, installed with apt-get, and
# started by the command of its menu entry (the show plays to its end inside Xvfb).
install_package='cd build && cpack -G DEB && apt-get install -y -q ./morvanta-2015_*.deb &&
  menu_command="$(sed -n "s/^Exec=//p" /usr/share/applications/morvanta-2015.desktop)" &&
  echo "menu entry command: $menu_command" &&
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" $menu_command'
status=0
for command in ./scripts/run-demo.sh ./scripts/run-tests.sh "$install_package"; do
  echo "== $command"
  start=$SECONDS
  if in_chroot "$command"; then
    echo "== passed in $((SECONDS - start)) s"
  else
    echo "== FAILED (exit $?) after $((SECONDS - start)) s"
    status=1
  fi
done
echo "The fresh system stays in $system (the mounts are undone); remove it with rm -rf '$folder'."
exit $status
