"""Runs the bench build of the program repeatedly and reports start-up time and memory."""
import os, shutil, signal, statistics, subprocess, sys, tempfile, time

binary, runs = sys.argv[1], int(sys.argv[2])
VARIANTS = [
    ("WebKitGTK defaults", "none"),
    ("velmora (software rendering)", None),
]


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                stat = open(f"/proc/{entry}/stat").read()
                ppid = int(stat[stat.rindex(")") + 2:].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def pss_kib(pids):
    total = 0
    for p in pids:
        try:
            for line in open(f"/proc/{p}/smaps_rollup"):
                if line.startswith("Pss:"):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def cpu_ms(pids):
    total = 0
    for p in pids:
        try:
            stat = open(f"/proc/{p}/stat").read()
            fields = stat[stat.rindex(")") + 2:].split()
            total += int(fields[11]) + int(fields[12])  # utime + stime
        except OSError:
            pass
    return total * 1000 / os.sysconf("SC_CLK_TCK")


def one_run(tuning, home):
    env = dict(os.environ, XDG_DATA_HOME=f"{home}/data", XDG_CACHE_HOME=f"{home}/cache")
    env.pop("VELMORA_BENCH_TUNING", None)
    if tuning is not None:
        env["VELMORA_BENCH_TUNING"] = tuning
    started = time.time_ns()
    proc = subprocess.Popen([binary], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                            start_new_session=True)
    try:
        line = proc.stdout.readline()
        if not line.startswith("startup: dom-content-loaded"):
            raise RuntimeError("the program ended before its start page was ready")
        elapsed_ms = (int(line.split()[-1]) - started) / 1e6
        cpu = cpu_ms(descendants(proc.pid))
        time.sleep(1.0)  # the page is painted; let the processes settle
        memory = pss_kib(descendants(proc.pid)) / 1024
        return elapsed_ms, memory, cpu
    finally:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


print(f"startup: program start → DOMContentLoaded of the start page, median of {runs} runs;")
print(f"         CPU time of all the program's processes until then; their summed PSS once the page is shown")
print(f"         (load average now {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores)")
for name, tuning in VARIANTS:
    # One storage and cache folder per variant, like a till that is started every day; the first
    # start fills the caches and is not counted.
    home = tempfile.mkdtemp(prefix="velmora-startup-")
    one_run(tuning, home)
    results = [one_run(tuning, home) for _ in range(runs)]
    shutil.rmtree(home, ignore_errors=True)
    times = [t for t, _, _ in results]
    memory = [m for _, m, _ in results]
    cpu = [c for _, _, c in results]
    print(f"  {name:30s} {statistics.median(times):6.0f} ms  (range {min(times):.0f}–{max(times):.0f})"
          f"  {statistics.median(cpu):6.0f} ms CPU  {statistics.median(memory):5.0f} MB PSS")
