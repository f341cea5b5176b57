# Sourced by the *_vs.sh scripts, which set `root` (this tree): another
# revision built beside this tree, and the median of a column of numbers.

# Checks REV out in SCRATCH/tree and builds TARGET... in SCRATCH/build.
# usage: build_revision REV SCRATCH TARGET...
build_revision() {
  local rev=$1 scratch=$2
  shift 2
  git -C "$root" worktree add --detach -q "$scratch/tree" "$rev"
  cmake -S "$scratch/tree" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DFITWAVE_PYTHON_MODULE=OFF > /dev/null
  cmake --build "$scratch/build" -j"${JOBS:-2}" --target "$@" > /dev/null
}

# Removes SCRATCH and the revision checked out in it.
remove_scratch() {
  git -C "$root" worktree remove --force "$1/tree" > /dev/null 2>&1 || true
  rm -rf "$1"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
