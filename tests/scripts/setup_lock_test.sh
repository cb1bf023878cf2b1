#!/bin/sh
# scripts/setup against a stand-in apt: a lock held by another package manager is
# waited for, any other failure stops at once, and a lock held too long fails.
#   setup_lock_test.sh <scripts/setup> heldtwice|otherfailure|heldtoolong
set -u
setup=$1
case=$2
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
# Nothing counts as installed; sudo only runs the command.
printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$bin/sudo"
cat >"$bin/apt-get" <<SCRIPT
#!/bin/sh
echo "\$*" >>"$bin/calls"
n=\$(wc -l <"$bin/calls")
case $case in
  heldtwice) [ "\$n" -le 2 ] && { echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2; exit 100; } ;;
  heldtoolong) echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2; exit 100 ;;
  otherfailure) echo "E: Unable to locate package libsdl2-dev" >&2; exit 100 ;;
esac
exit 0
SCRIPT
chmod +x "$bin/dpkg-query" "$bin/sudo" "$bin/apt-get"
out=$(PATH="$bin:$PATH" VELORA_APT_LOCK_WAIT=3 VELORA_APT_LOCK_RETRY=0 bash "$setup" 2>&1)
rc=$?
calls=$(wc -l <"$bin/calls")
echo "$out"
case $case in
  heldtwice)
    [ $rc -eq 0 ] || { echo "setup failed ($rc) though the lock was freed"; exit 1; }
    [ "$calls" -eq 4 ] || { echo "expected 2 refused calls, update and install; saw $calls"; exit 1; }
    echo "$out" | grep -q "another package manager holds the lock; waiting" || { echo "no word about the wait"; exit 1; } ;;
  otherfailure)
    [ $rc -ne 0 ] || { echo "setup reported success"; exit 1; }
    [ "$calls" -eq 1 ] || { echo "retried an error that is not the lock ($calls calls)"; exit 1; }
    echo "$out" | grep -q "Unable to locate package" || { echo "apt's message was not shown"; exit 1; } ;;
  heldtoolong)
    [ $rc -ne 0 ] || { echo "setup reported success"; exit 1; }
    echo "$out" | grep -q "lock was still held after 3s" || { echo "no word about giving up"; exit 1; } ;;
esac
echo "ok: $case"
