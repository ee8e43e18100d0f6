# Settings shared by the test levels; sourced, never run.
jobs=$(nproc)
ctest_args=(--output-on-failure --timeout 300 --no-tests=error -j"$jobs")

# need TOOL...: fails the level, naming what is missing, unless every tool is on the PATH.
need() {
  local tool missing=()
  for tool; do command -v "$tool" >/dev/null || missing+=("$tool"); done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "level: cannot run, missing ${missing[*]} (scripts/setup installs them)" >&2
  exit 1
}
