# Sourced by the scripts that build: how many jobs to build and test with. JOBS=N caps it;
# all the cores by default.
jobs="${JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS must be a whole number of jobs, 1 or more (it is '$jobs')" >&2
  exit 2
fi
