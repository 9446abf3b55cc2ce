#!/usr/bin/env python3
"""Writes a home folder of coding-agent logs for the usage meter's benchmark.

generate.py HOME [--scale S]

At scale 1: about 370 Claude Code transcripts (about 300 MB) holding about 83,000 replies, each
written as 1 to 3 lines that share the message id and request id, among many tool-result lines
without usage; plus Codex session logs. Every time stamp lies inside the last 28 days. The totals
written are planted in HOME/planted.txt in the benchmark's own line format.
"""
import argparse
import datetime
import json
import os
import random

MODELS = ["claude-opus-4-5-20251101", "claude-sonnet-4-5-20250929", "claude-haiku-4-5-20251001", "claude-opus-5"]


def stamp(t):
    return t.strftime("%Y-%m-%dT%H:%M:%S.") + "%03dZ" % (t.microsecond // 1000)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("home")
    ap.add_argument("--scale", type=float, default=1.0)
    args = ap.parse_args()
    rng = random.Random(20261219)
    now = datetime.datetime.now(datetime.timezone.utc)
    files = max(2, int(370 * args.scale))
    replies_total = max(10, int(83000 * args.scale))
    per_file = max(1, replies_total // files)
    sums = dict(input=0, output=0, cacheCreate=0, cacheRead=0, replies=0)
    projects = os.path.join(args.home, ".claude", "projects")
    n = 0
    for f in range(files):
        folder = os.path.join(projects, "-home-me-src-project%02d" % (f % 25))
        os.makedirs(folder, exist_ok=True)
        lines = []
        for r in range(per_file):
            n += 1
            t = now - datetime.timedelta(seconds=rng.randint(3600, 28 * 86400))
            usage = {
                "input_tokens": rng.randint(1, 5000),
                "output_tokens": rng.randint(0, 3000),
                "cache_creation_input_tokens": rng.randint(0, 20000),
                "cache_read_input_tokens": rng.randint(0, 200000),
            }
            line = json.dumps({
                "type": "assistant", "requestId": "req_%07d" % n, "timestamp": stamp(t), "cwd": "/home/me/src",
                "message": {"id": "msg_%07d" % n, "model": rng.choice(MODELS), "role": "assistant",
                            "content": [{"type": "text", "text": "x" * rng.randint(100, 600)}], "usage": usage},
            }, separators=(",", ":"))
            lines.extend([line] * rng.randint(1, 3))
            sums["input"] += usage["input_tokens"]
            sums["output"] += usage["output_tokens"]
            sums["cacheCreate"] += usage["cache_creation_input_tokens"]
            sums["cacheRead"] += usage["cache_read_input_tokens"]
            sums["replies"] += 1
            # Tool results without usage (the word appears, unquoted, as text does).
            for _ in range(rng.randint(0, 3)):
                lines.append(json.dumps({
                    "type": "user", "timestamp": stamp(t), "message": {"role": "user", "content": [
                        {"type": "tool_result", "content": "usage: " + "y" * rng.randint(200, 3000)}]},
                }, separators=(",", ":")))
        with open(os.path.join(folder, "session-%04d.jsonl" % f), "w") as out:
            out.write("\n".join(lines) + "\n")
    sessions = os.path.join(args.home, ".codex", "sessions", "2026", "12")
    os.makedirs(sessions, exist_ok=True)
    for f in range(max(1, int(20 * args.scale))):
        with open(os.path.join(sessions, "rollout-%03d.jsonl" % f), "w") as out:
            for _ in range(50):
                t = now - datetime.timedelta(seconds=rng.randint(3600, 28 * 86400))
                total = rng.randint(100, 5000)
                out.write(json.dumps({"timestamp": stamp(t), "payload": {
                    "type": "token_count", "info": {"last_token_usage": {
                        "total_tokens": total, "input_tokens": total // 2, "cached_input_tokens": total // 4,
                        "output_tokens": total // 2}},
                    "rate_limits": {"primary": {"used_percent": 30, "resets_in_seconds": 3600}}}}) + "\n")
    with open(os.path.join(args.home, "planted.txt"), "w") as out:
        out.write("claude input=%d output=%d cacheCreate=%d cacheRead=%d replies=%d\n" % (
            sums["input"], sums["output"], sums["cacheCreate"], sums["cacheRead"], sums["replies"]))


if __name__ == "__main__":
    main()
