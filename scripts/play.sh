#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when a display is
# there, otherwise a headless demo. Extra arguments go to the game.
# The local backend server (login, cloud save, leaderboards) is started in the background when
# nothing answers on its port yet; it keeps running after the game quits, so the next start
# finds it. Pointing OUTBREAK_BACKEND_URL elsewhere skips it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release
cmake --build --preset release -j "$jobs" --target outbreak outbreak-backend

backend_port=8787
backend_answers() {
  timeout 1 bash -c "exec 3<>/dev/tcp/127.0.0.1/$backend_port" 2>/dev/null
}
if [ -z "${OUTBREAK_BACKEND_URL:-}" ] && ! backend_answers; then
  backend_data="${XDG_DATA_HOME:-$HOME/.local/share}/com.brassmoor.outbreak-backend"
  mkdir -p "$backend_data"
  setsid nohup build/release/app/backend/outbreak-backend --port "$backend_port" --data "$backend_data" \
    >>"$backend_data/backend.log" 2>&1 </dev/null &
  # Give it a moment so the game's login finds it; the game plays offline if it does not come up.
  for _ in $(seq 1 30); do
    backend_answers && break
    sleep 0.1
  done
  backend_answers || echo "play: the local backend did not start (see $backend_data/backend.log); playing offline"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/outbreak "$@"
else
  if [ $# -gt 0 ]; then
    exec build/release/app/outbreak --headless "$@"
  fi
  # The demo: a bot plays the first levels from a fresh save through the real screens, one line
  # per mission (the player's own save is not touched).
  echo "play: no display found; a bot plays the first three levels headless (arguments go to the game: try --help)"
  demo_data=$(mktemp -d)
  trap 'rm -rf "$demo_data"' EXIT
  build/release/app/outbreak --headless --campaign-until 0 2 --data "$demo_data"
fi
