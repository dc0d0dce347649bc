"""Prints the goal table from the figures bench/run gathered in one folder."""
import json
import pathlib
import statistics
import sys

folder = pathlib.Path(sys.argv[1])


def benchmarks(name):
    runs = json.loads((folder / name).read_text())["benchmarks"]
    return {run["name"]: run for run in runs}


def row(what, measured, goal, holds):
    print(f"| {what} | {measured} | {goal} | {'yes' if holds else 'NO'} |")


reader = benchmarks("reader.json")
home = benchmarks("home.json")
decode = benchmarks("decode.json")
article = benchmarks("article.json")


def opening(label, run):
    row(label,
        f"{run['app_ms']:.2f} ms against a floor of {run['floor_ms']:.2f} ms: {run['ratio']:.1f}x",
        f"<= 2x floor + one blit = {run['limit_ms']:.2f} ms", run["holds"] >= 1)


def scrolling(label, run):
    row(label,
        f"p99 {run['p99_ms']:.2f} ms, median {run['p50_ms']:.2f} ms, blit {run['blit_ms']:.2f} ms: "
        f"p99 {run['ratio']:.1f} blits",
        f"p99 <= {run['goal_ratio']:.0f}x the blit", run["ratio"] <= run["goal_ratio"])


def first(runs, prefix):
    return next(r for n, r in runs.items() if n.startswith(prefix))


print("| what | measured | goal | holds |")
print("|---|---|---|---|")
opening("chapter open to first page painted, pages cached", first(reader, "BM_ChapterOpenToFirstPagePainted/1"))
opening("chapter open, nothing cached", first(reader, "BM_ChapterOpenToFirstPagePainted/0"))
scrolling("reader scroll, p99 frame paint", first(reader, "BM_ReaderScrollFrame"))
scrolling("home screen scroll, p99 frame", first(home, "BM_HomeScrollFrame"))
opening("article, tap to painted", first(article, "BM_ArticleTapToPainted"))
scrolling("article scroll, p99 frame", first(article, "BM_ArticleScrollFrame"))

idle = json.loads((folder / "idle.json").read_text() or "{}")
if idle:
    row("window idle, nothing touched",
        f"{idle['frames_per_second']:.2f} frames/s, {idle['cpu_percent']:.1f}% of a core over {idle['seconds']:.0f} s "
        f"({idle['frames']} frames; the banner's moves account for at most {idle['banner_move_frames']:.0f}); "
        f"the largest frame painted {100 * idle['largest_frame_share']:.1f}% of the window, "
        f"the banner is {100 * idle['banner_share']:.1f}%",
        "no work between the banner's moves; during a move only the banner's area is painted",
        idle["frames"] <= idle["banner_move_frames"] and
        # A pixel's margin round the banner is its antialiased edge.
        idle["largest_frame_share"] <= idle["banner_share"] * 1.05)
else:
    row("window idle, nothing touched", "no display for the window host", "no work between the banner's moves", False)

run = first(decode, "BM_DecodeJpegAgainstTurboJpeg")
row("page decode through the app",
    f"{run['ratio']:.2f}x TurboJPEG's own decode ({run['app_ms']:.2f} ms against {run['floor_ms']:.2f} ms)",
    ">= 0.95x", run["ratio"] >= 0.95)

memory = {m["pages"]: m for m in map(json.loads, (folder / "memory.jsonl").read_text().splitlines())}
growth = memory[400]["rss_mib"] / memory[200]["rss_mib"]
row("memory over a long chapter",
    f"RSS {memory[20]['rss_mib']:.0f} MiB after 20 pages, {memory[200]['rss_mib']:.0f} after 200, "
    f"{memory[400]['rss_mib']:.0f} after 400 (peaks {memory[20]['peak_mib']:.0f}/{memory[200]['peak_mib']:.0f}/"
    f"{memory[400]['peak_mib']:.0f}): {growth:.2f}x",
    "RSS after 400 pages <= 1.05x after 200", growth <= 1.05)

video = benchmarks("video.json")
frame = next((r for n, r in video.items() if n.startswith("BM_FrameDecodedToPainted")), {})
if "ratio_of_frame_interval" in frame:
    ratio = frame["ratio_of_frame_interval"]
    row("video frame, decoded to painted in the view", f"{ratio:.3f} of the clip's frame interval",
        "well under 0.25", ratio < 0.25)
else:
    row("video frame, decoded to painted in the view", "not measured (no ffmpeg or libmpv)", "well under 0.25", False)
playing = next((r for n, r in video.items() if n.startswith("BM_PlayingCpuAgainstFloor")), {})
if "ratio" in playing:
    row("video playing, CPU share",
        f"{100 * playing['app_cpu_share']:.1f}% of a core against a floor of {100 * playing['floor_cpu_share']:.1f}% "
        f"(decode and scale to {playing['shown_width']:.0f}x{playing['shown_height']:.0f} alone): "
        f"{playing['ratio']:.1f}x ({playing.get('label', '')})",
        "<= 1.5x the floor", playing["ratio"] <= 1.5)
else:
    row("video playing, CPU share", "not measured (no ffmpeg or libmpv)", "<= 1.5x the floor", False)
paused = next((r for n, r in video.items() if n.startswith("BM_PausedPlayerIdleCpu")), {})
if "cpu_per_wall_second" in paused:
    cpu = paused["cpu_per_wall_second"]
    frames = paused["frames_painted_per_second"]
    row("paused video player, idle",
        f"{cpu * 1000:.2f} ms of CPU per second, {paused['thread_wakeups_per_second']:.1f} thread wake-ups/s "
        f"(the measuring loop's own: 1), {frames:.1f} frames/s ({paused.get('label', '')})",
        "none", cpu < 0.002 and frames == 0)
else:
    row("paused video player, idle", "not measured (no ffmpeg or libmpv)", "none", False)

rounds = [json.loads(line) for line in (folder / "session.jsonl").read_text().splitlines() if line.strip()]
if len(rounds) >= 2:
    first_peak, last_peak = rounds[0]["peak_mib"], rounds[-1]["peak_mib"]
    growth = last_peak / first_peak
    resident = "/".join(f"{r['rss_mib']:.0f}" for r in rounds)
    row("long session memory (home, three 40-page chapters, an article, a video, 8 wallpapers; headless)",
        f"peak {first_peak:.0f} MiB after the 1st round, {last_peak:.0f} after the {len(rounds)}th: {growth:.2f}x "
        f"(RSS after each round: {resident} MiB)",
        "peak after the 5th round <= 1.05x after the 1st; peak <= 150 MiB",
        len(rounds) == 5 and growth <= 1.05 and last_peak <= 150)
else:
    row("long session memory", f"the road did not run ({len(rounds)} rounds)",
        "peak after the 5th round <= 1.05x after the 1st; peak <= 150 MiB", False)

startup = json.loads((folder / "startup.json").read_text() or "{}")
launches = sorted(startup.get("runs_ms", []))
if launches:
    median = statistics.median(launches)
    row("start-up, exec to the first frame in the window (a later launch, under xvfb-run)",
        f"median {median:.0f} ms over {len(launches)} launches ({launches[0]:.0f} to {launches[-1]:.0f} ms)"
        + (f"; {startup['failed']} showed no frame" if startup.get("failed") else ""),
        "<= 300 ms", median <= 300 and not startup.get("failed"))
else:
    row("start-up, exec to the first frame in the window", "no frame shown (no display, or the app failed)",
        "<= 300 ms", False)
