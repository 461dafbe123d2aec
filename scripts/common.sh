# Shared by the build and test scripts; sourced, never run. Expects $root (the checkout).

# How many compile jobs and test processes to run at once: the processors this process may run on
# (nproc honours the affinity mask, so under `taskset -c 0,1` it says 2), or ZORVATH_BUILD_JOBS.
zorvath_jobs() {
    echo "${ZORVATH_BUILD_JOBS:-$(nproc)}"
}

# zorvath_configure <build folder> <cmake arguments...>
# A new folder is configured for Ninja where it is installed: unlike make, it starts a target's
# sources while the libraries it links are still being built, so no core waits at the end of a
# library. A folder configured before keeps its generator. ccache is used where installed.
zorvath_configure() {
    local build="$1"
    shift
    local args=()
    if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
        args+=(-G Ninja)
    fi
    if command -v ccache >/dev/null 2>&1; then
        args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$build" "${args[@]}" "$@" >/dev/null
}

# zorvath_build <build folder> <log file> <what failed> [cmake --build arguments...]
# Builds quietly into the log; on failure shows the errors and says where the log is.
zorvath_build() {
    local build="$1" log="$2" what="$3"
    shift 3
    if ! cmake --build "$build" --parallel "$(zorvath_jobs)" "$@" >"$log" 2>&1; then
        grep -E 'error|Error|undefined' "$log" | head -n 60 || tail -n 60 "$log"
        echo "$what failed; full log in $log" >&2
        return 1
    fi
}

# zorvath_stage <name> <command...>
# Runs one stage of a script and prints how long it took, so that a slow stage shows at once.
# With ZORVATH_STAGE_TIMES set, the time is also added to that file for a summary at the end.
zorvath_stage() {
    local name="$1"
    shift
    local start status
    start="$(date +%s)"
    echo "== $name"
    # In a subshell of its own so that the stage's commands stop at the first failure.
    set +e
    (
        set -e
        "$@"
    )
    status=$?
    set -e
    local seconds=$(($(date +%s) - start))
    printf '== %s: %d:%02d%s\n' "$name" $((seconds / 60)) $((seconds % 60)) \
        "$([ "$status" -eq 0 ] || echo " (FAILED)")"
    if [ -n "${ZORVATH_STAGE_TIMES:-}" ]; then
        printf '%s\t%d\t%s\n' "$name" "$seconds" "$([ "$status" -eq 0 ] && echo ok || echo FAILED)" \
            >>"$ZORVATH_STAGE_TIMES"
    fi
    return "$status"
}

# The virtual display every test run uses. -noreset: by default Xvfb resets whenever its last
# client leaves, dropping the connections of test programs that are just connecting (Xlib then
# dies of SIGPIPE before a test has run) and the window-manager atoms that the test programs make.
zorvath_xvfb_run() {
    xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" "$@"
}
