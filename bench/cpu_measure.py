# SPDX-License-Identifier: MIT
"""Runs of bench/cpu and bench/startup: an own Xvfb, the programs started
one after the other in each round, their CPU (and the X server's) read from
/proc over the same interval, or their time from start to window shown."""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid, task=None):
    path = f"/proc/{pid}/stat" if task is None else f"/proc/{pid}/task/{task}/stat"
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15; fields[0] here is field 3.
    return (int(fields[11]) + int(fields[12])) / TICK


def audio_threads(pid):
    tasks = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                if f.read().startswith("SDLAudio"):
                    tasks.append(task)
        except OSError:
            pass
    return tasks


def start_xvfb():
    for _ in range(50):
        number = 77 + random.randrange(400)
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return xvfb, f":{number}"
            if xvfb.poll() is not None:
                break
            time.sleep(0.05)
        xvfb.kill()
    sys.exit("bench: no Xvfb display could be started")


def environment(display, out_dir):
    env = dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1", SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE="/dev/null", GDK_BACKEND="x11")
    # Settings of the bench's own, not the user's.
    env["XDG_CONFIG_HOME"] = os.path.join(out_dir, "config")
    return env


def wait_line(proc, out_path, prefix, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        with open(out_path) as f:
            for line in f:
                if line.startswith(prefix):
                    return line.strip()
        if proc.poll() is not None:
            break
        time.sleep(0.05)
    proc.kill()
    sys.exit(f"bench: no '{prefix}' from {proc.args[0]}")


def measure(cmd, env, out_dir, xvfb_pid, seconds):
    out_path = os.path.join(out_dir, "out.txt")
    with open(out_path, "w") as out:
        proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.DEVNULL, env=env)
    ready = wait_line(proc, out_path, "ready")
    time.sleep(1.0)
    audio = audio_threads(proc.pid)
    wall0 = time.monotonic()
    prog0, x0 = cpu_seconds(proc.pid), cpu_seconds(xvfb_pid)
    audio0 = sum(cpu_seconds(proc.pid, t) for t in audio)
    time.sleep(seconds)
    prog1, x1 = cpu_seconds(proc.pid), cpu_seconds(xvfb_pid)
    audio1 = sum(cpu_seconds(proc.pid, t) for t in audio)
    wall = time.monotonic() - wall0
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    pct = lambda a, b: 100.0 * (b - a) / wall
    return {"program": pct(prog0, prog1), "audio": pct(audio0, audio1), "x": pct(x0, x1),
            "total": pct(prog0 + x0, prog1 + x1), "sizes": ready.split()[1:]}


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def run_cpu(bench, rounds, seconds):
    out_dir = tempfile.mkdtemp()
    xvfb, display = start_xvfb()
    env = environment(display, out_dir)
    rows = []
    try:
        for r in range(1, rounds + 1):
            play = measure([f"{bench}/drovana_cpu_bench", "play"], env, out_dir, xvfb.pid, seconds)
            floor = measure([f"{bench}/drovana_floor_bench", "animate"] + play["sizes"], env, out_dir, xvfb.pid,
                            seconds)
            idle = measure([f"{bench}/drovana_cpu_bench", "idle"], env, out_dir, xvfb.pid, seconds)
            rows.append((r, play, floor, idle, load()))
            print(f"round {r}: windows {' '.join(play['sizes'])}; load average {rows[-1][4]}", flush=True)
    finally:
        xvfb.kill()
    print()
    print(f"{rounds} rounds of {seconds} s, % of one core")
    print()
    print("| round | run | program | of it SDL audio thread | X server | total | ratio to floor |")
    print("|---|---|---|---|---|---|---|")
    ratios = []
    for r, play, floor, idle, _ in rows:
        ratio = play["total"] / floor["total"] if floor["total"] > 0 else float("inf")
        ratios.append(ratio)
        print(f"| {r} | floor (35 ms, trivial paint) | {floor['program']:.2f} | – | {floor['x']:.2f} | "
              f"{floor['total']:.2f} | 1 |")
        print(f"| {r} | Drovana playing three wheels | {play['program']:.2f} | {play['audio']:.2f} | {play['x']:.2f} "
              f"| {play['total']:.2f} | {ratio:.2f} |")
        print(f"| {r} | Drovana idle | {idle['program']:.2f} | {idle['audio']:.2f} | {idle['x']:.2f} | "
              f"{idle['total']:.2f} | – |")
    med = lambda run, key: statistics.median(row[run][key] for row in rows)
    print()
    for name, run in (("floor", 2), ("playing", 1), ("idle", 3)):
        print(f"median {name}: program {med(run, 'program'):.2f} (audio thread {med(run, 'audio'):.2f}) "
              f"X server {med(run, 'x'):.2f} total {med(run, 'total'):.2f}")
    above = statistics.median(row[3]["total"] - row[3]["audio"] for row in rows)
    print(f"idle above the audio thread {above:.2f}")
    print(f"ratio {statistics.median(ratios):.2f}")


class SoundServer:
    """A private PulseAudio with a null sink: the path a desktop user's sound
    takes, without a sound card and without the user's own server."""

    def __init__(self, out_dir):
        self.dir = os.path.join(out_dir, "pulse")
        os.makedirs(self.dir, exist_ok=True)
        self.socket = os.path.join(self.dir, "native")
        script = os.path.join(self.dir, "default.pa")
        with open(script, "w") as f:
            f.write("load-module module-null-sink sink_name=bench rate=44100\n"
                    "set-default-sink bench\n"
                    f"load-module module-native-protocol-unix socket={self.socket} auth-anonymous=1\n")
        env = dict(os.environ, HOME=self.dir, XDG_RUNTIME_DIR=self.dir, PULSE_RUNTIME_PATH=self.dir)
        self.proc = subprocess.Popen(["pulseaudio", "-n", "-F", script, "--daemonize=no", "--exit-idle-time=-1",
                                      "--use-pid-file=no", "--log-target=stderr", "--log-level=error"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        for _ in range(100):
            if os.path.exists(self.socket):
                return
            if self.proc.poll() is not None:
                break
            time.sleep(0.05)
        self.stop()
        sys.exit("bench: the private PulseAudio did not start (scripts/install-deps.sh --bench installs it)")

    def environment(self, env):
        return dict(env, SDL_AUDIODRIVER="pulseaudio", PULSE_SERVER=f"unix:{self.socket}")

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def start_gtick(env, out_dir, playing):
    """gtick, a metronome of the toolkit GTK, at Drovana's beat (240 a
    minute), started with its own keyboard shortcut (Ctrl+S) when playing."""
    home = os.path.join(out_dir, "gtick")
    os.makedirs(home, exist_ok=True)
    with open(os.path.join(home, ".gtickrc"), "w") as f:
        f.write("Speed = 240\n")
    env = dict(env, HOME=home)
    proc = subprocess.Popen(["gtick"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--limit", "1", "--pid", str(proc.pid)],
                           env=env, capture_output=True, text=True, timeout=60)
    window = found.stdout.split()[0] if found.stdout.split() else None
    if window is None:
        proc.kill()
        sys.exit("bench: gtick showed no window")
    if playing:
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True, timeout=30)
        subprocess.run(["xdotool", "key", "ctrl+s"], env=env, check=True, timeout=30)
    return proc


def measure_all_in(start, xvfb_pid, server_pid, seconds, settle):
    """Program, its SDL audio thread, X server and sound server over the same
    seconds, after settle seconds of the state measured."""
    proc, sizes = start()
    time.sleep(settle)
    audio = audio_threads(proc.pid)
    wall0 = time.monotonic()
    prog0, x0, s0 = cpu_seconds(proc.pid), cpu_seconds(xvfb_pid), cpu_seconds(server_pid)
    audio0 = sum(cpu_seconds(proc.pid, t) for t in audio)
    time.sleep(seconds)
    prog1, x1, s1 = cpu_seconds(proc.pid), cpu_seconds(xvfb_pid), cpu_seconds(server_pid)
    audio1 = sum(cpu_seconds(proc.pid, t) for t in audio if os.path.exists(f"/proc/{proc.pid}/task/{t}"))
    wall = time.monotonic() - wall0
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    pct = lambda a, b: 100.0 * (b - a) / wall
    return {"program": pct(prog0, prog1), "audio": pct(audio0, audio1), "x": pct(x0, x1), "server": pct(s0, s1),
            "total": pct(prog0 + x0 + s0, prog1 + x1 + s1), "sizes": sizes}


def run_all_in(bench, rounds, seconds):
    """bench/cpu all-in: every run plays through a private PulseAudio, and
    the sound server's processor time counts with the program's and the X
    server's. Idle runs settle longer: Drovana closes an idle output after
    a few seconds, and idle is what it costs from then on."""
    out_dir = tempfile.mkdtemp()
    xvfb, display = start_xvfb()
    server = SoundServer(out_dir)
    env = server.environment(environment(display, out_dir))
    settle_playing, settle_idle = 1.0, 8.0

    def drovana(mode):
        def start():
            out_path = os.path.join(out_dir, "out.txt")
            with open(out_path, "w") as out:
                proc = subprocess.Popen([f"{bench}/drovana_cpu_bench", mode], stdout=out,
                                        stderr=subprocess.DEVNULL, env=env)
            return proc, wait_line(proc, out_path, "ready").split()[1:]
        return start

    def floor(sizes):
        def start():
            out_path = os.path.join(out_dir, "out.txt")
            with open(out_path, "w") as out:
                proc = subprocess.Popen([f"{bench}/drovana_floor_bench", "animate"] + sizes, stdout=out,
                                        stderr=subprocess.DEVNULL, env=env)
            return proc, wait_line(proc, out_path, "ready").split()[1:]
        return start

    def gtick(playing):
        return lambda: (start_gtick(env, out_dir, playing), [])

    names = ("floor (35 ms, trivial paint)", "Drovana playing three wheels", "gtick playing (240 a minute)",
             "Drovana idle", "gtick idle")
    rows = []
    try:
        for r in range(1, rounds + 1):
            play = measure_all_in(drovana("play"), xvfb.pid, server.proc.pid, seconds, settle_playing)
            runs = [measure_all_in(floor(play["sizes"]), xvfb.pid, server.proc.pid, seconds, settle_playing), play,
                    measure_all_in(gtick(True), xvfb.pid, server.proc.pid, seconds, settle_playing),
                    measure_all_in(drovana("idle"), xvfb.pid, server.proc.pid, seconds, settle_idle),
                    measure_all_in(gtick(False), xvfb.pid, server.proc.pid, seconds, settle_idle)]
            rows.append((r, runs, load()))
            print(f"round {r}: load average {rows[-1][2]}", flush=True)
    finally:
        server.stop()
        xvfb.kill()
    print()
    print(f"all-in: {rounds} rounds of {seconds} s through PulseAudio (a null sink), % of one core")
    print()
    print("| round | run | program | of it SDL audio thread | X server | sound server | total |")
    print("|---|---|---|---|---|---|---|")
    for r, runs, _ in rows:
        for name, run in zip(names, runs):
            audio = f"{run['audio']:.2f}" if name.startswith("Drovana") else "–"
            print(f"| {r} | {name} | {run['program']:.2f} | {audio} | {run['x']:.2f} | {run['server']:.2f} | "
                  f"{run['total']:.2f} |")
    print()
    med = lambda i, key: statistics.median(row[1][i][key] for row in rows)
    print("| run (median) | program | X server | sound server | total |")
    print("|---|---|---|---|---|")
    for i, name in enumerate(names):
        print(f"| {name} | {med(i, 'program'):.2f} | {med(i, 'x'):.2f} | {med(i, 'server'):.2f} | "
              f"{med(i, 'total'):.2f} |")
    print()
    ratios = [row[1][1]["total"] / row[1][0]["total"] if row[1][0]["total"] > 0 else float("inf") for row in rows]
    print(f"all-in idle {med(3, 'total'):.2f}")
    print(f"all-in playing {med(1, 'total'):.2f}")
    print(f"ratio {statistics.median(ratios):.2f}")


def run_startup(bench, rounds):
    out_dir = tempfile.mkdtemp()
    xvfb, display = start_xvfb()
    env = environment(display, out_dir)
    # The program starts the toolkit without GDK's OpenGL probe; the second
    # floor starts the same way, so that the difference left is the
    # program's own start-up.
    env_no_gl = dict(env, GDK_GL="disable")
    env_steps = dict(env, DROVANA_STARTUP_TIMES="1")
    # The last floor builds Drovana's window contents with the toolkit alone
    # (no probe either): what the same controls cost without the program.
    runs = (([f"{bench}/drovana_floor_bench", "startup"], env),
            ([f"{bench}/drovana_floor_bench", "startup"], env_no_gl),
            ([f"{bench}/drovana_cpu_bench", "startup"], env_steps),
            ([f"{bench}/drovana_floor_bench", "startup-controls"], env_no_gl))
    rows = []
    cpu_rows = []
    steps = []
    try:
        for r in range(1, rounds + 1):
            row = []
            cpu_row = []
            for cmd, e in runs:
                out_path = os.path.join(out_dir, "out.txt")
                err_path = os.path.join(out_dir, "err.txt")
                with open(out_path, "w") as out, open(err_path, "w") as err:
                    launch = time.time()
                    proc = subprocess.Popen(cmd, stdout=out, stderr=err, env=e)
                    fields = dict(f.split("=", 1) for f in wait_line(proc, out_path, "shown_epoch=").split())
                    proc.wait(30)
                row.append(float(fields["shown_epoch"]) - launch)
                cpu_row.append(float(fields["cpu_seconds"]))
                if e is env_steps:
                    with open(err_path) as f:
                        steps.append([line.split("\t") for line in f if line.startswith("startup\t")])
            rows.append(row)
            cpu_rows.append(cpu_row)
    finally:
        xvfb.kill()
    print(f"{rounds} rounds, start to window shown (s); load average {load()}")
    print()
    print("| round | floor | floor without the OpenGL probe | Drovana | ratio | ratio to the floor without the probe "
          "| floor with Drovana's controls | ratio to it |")
    print("|---|---|---|---|---|---|---|---|")
    for r, (floor, floor_no_gl, drovana, controls) in enumerate(rows, 1):
        print(f"| {r} | {floor:.3f} | {floor_no_gl:.3f} | {drovana:.3f} | {drovana / floor:.2f} | "
              f"{drovana / floor_no_gl:.2f} | {controls:.3f} | {drovana / controls:.2f} |")
    floor_med, floor_no_gl_med, drovana_med, controls_med = (statistics.median(row[i] for row in rows)
                                                             for i in range(4))
    print(f"| median | {floor_med:.3f} | {floor_no_gl_med:.3f} | {drovana_med:.3f} | {drovana_med / floor_med:.2f} | "
          f"{drovana_med / floor_no_gl_med:.2f} | {controls_med:.3f} | {drovana_med / controls_med:.2f} |")
    if steps and steps[0]:
        print()
        print("Drovana's start-up steps, median of the rounds (ms)")
        print()
        print("| step | ms |")
        print("|---|---|")
        names = [s[1] for s in steps[0]]
        for i, name in enumerate(names):
            values = [float(run[i][2]) for run in steps if len(run) > i]
            print(f"| {name} | {statistics.median(values):.1f} |")
    # Processor time of each process until it has painted: the wall clock
    # also counts what else the shared machine runs meanwhile.
    print()
    print("Processor time until the first paint, median of the rounds (s)")
    print()
    print("| floor | floor without the OpenGL probe | Drovana | ratio | ratio to the floor without the probe "
          "| floor with Drovana's controls | ratio to it |")
    print("|---|---|---|---|---|---|---|")
    cpu_floor, cpu_floor_no_gl, cpu_drovana, cpu_controls = (statistics.median(row[i] for row in cpu_rows)
                                                             for i in range(4))
    print(f"| {cpu_floor:.3f} | {cpu_floor_no_gl:.3f} | {cpu_drovana:.3f} | {cpu_drovana / cpu_floor:.2f} | "
          f"{cpu_drovana / cpu_floor_no_gl:.2f} | {cpu_controls:.3f} | {cpu_drovana / cpu_controls:.2f} |")
    print()
    print(f"Drovana's own start-up (above the floor without the probe): "
          f"{1000 * (drovana_med - floor_no_gl_med):.0f} ms")
    print(f"Drovana above the floor with its controls: {1000 * (drovana_med - controls_med):.0f} ms")
    print(f"ratio to the floor with Drovana's controls {drovana_med / controls_med:.2f}")
    print(f"ratio to the floor without the probe {drovana_med / floor_no_gl_med:.2f}")
    print(f"ratio {drovana_med / floor_med:.2f}")


if __name__ == "__main__":
    if sys.argv[1] == "cpu":
        run_cpu(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]))
    elif sys.argv[1] == "all-in":
        run_all_in(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]))
    else:
        run_startup(sys.argv[2], int(sys.argv[3]))
