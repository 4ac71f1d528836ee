#!/usr/bin/env bash
# Prints how many compile jobs this machine can run at once: one per core, but
# no more than the available memory holds, at least one.
#
#     scripts/build-jobs.sh [CORES AVAILABLE_MB]
#
# Without arguments it reads the cores (nproc) and the memory available now
# (MemAvailable in /proc/meminfo). A job is counted at BUILD_JOB_MB (default
# 1000): the largest compiles of the tree (the dialog and layout tests) peak at
# 490-550 MB with g++ 12 (RelWithDebInfo), 580 MB with the sanitizers, and the
# largest link at 220 MB (measured with /usr/bin/time -v); the rest is room for
# what else runs on the machine.
set -euo pipefail
per_job_mb=${BUILD_JOB_MB:-1000}
if [ $# = 2 ]; then
  cores=$1 available_mb=$2
elif [ $# = 0 ]; then
  cores=$(nproc)
  available_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
else
  echo "usage: $0 [CORES AVAILABLE_MB]" >&2
  exit 2
fi
for n in "$cores" "$available_mb" "$per_job_mb"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "build-jobs: not a whole number: $n" >&2; exit 2; }
done
((per_job_mb > 0)) || { echo "build-jobs: BUILD_JOB_MB must be above 0" >&2; exit 2; }
jobs=$((available_mb / per_job_mb))
((jobs > cores)) && jobs=$cores
((jobs < 1)) && jobs=1
echo "$jobs"
