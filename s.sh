cd /tmp/st/root/PROG
for i in $(seq 20); do rm -f /tmp/st/start.keys.pos; XSHELL_BLOCK=/tmp/st/root/XSHELL.BLK XSHELL_DRIVES=C=/tmp/st/root X1007_TODAY=2024-05-01 X1007_KEYS=/tmp/st/start.keys ${BIN:-/work/main/build-bench}/bin/form1007 SMITH >/dev/null 2>&1; done
