#!/usr/bin/env bash
# Plays the real program in a real window, over real HTTP: play.sh BIN_DIR. Needs a display (xvfb-run).
set -euo pipefail
bin=$1
work=$(mktemp -d)
game=
trap '[[ -z $game ]] || kill -9 $game 2>/dev/null; rm -rf "$work"' EXIT
# The graphics driver leaks at exit, and is unloaded before its frames could be named in a suppression.
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

fail() {
    echo "$1" >&2
    tail -n 25 "$work/log" >&2
    exit 1
}

logged() { grep -qF "$1" "$work/log"; }

# until_logged TEXT [COMMAND...]: repeats the command until the game has logged the text.
until_logged() {
    local text=$1
    shift
    for _ in $(seq 400); do
        logged "$text" && return
        kill -0 $game 2>/dev/null || fail "The game ended while waiting for: $text"
        "$@"
        sleep 0.5
    done
    fail "Timed out waiting for: $text"
}

# patiently TEXT COMMAND...: for input that must not be repeated once it has been taken.
patiently() {
    local text=$1
    shift
    "$@"
    for _ in $(seq 20); do logged "$text" || sleep 0.25; done
}

count() { grep -cF "$1" "$work/log" || true; }

# until_more TEXT COMMAND...: repeats the command, patiently, until the game has logged the text once more than before.
until_more() {
    local text=$1 before
    before=$(count "$1")
    shift
    for _ in $(seq 40); do
        (($(count "$text") > before)) && return
        kill -0 $game 2>/dev/null || fail "The game ended while waiting for: $text"
        "$@"
        for _ in $(seq 20); do (($(count "$text") > before)) || sleep 0.25; done
    done
    fail "Timed out waiting for: $text"
}

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
opened() { echo "Activate GUI $1 End"; }
closed() { echo "Deactivate GUI $1 End"; }
open_by() { until_logged "$(opened "$1")" patiently "$(opened "$1")" "${@:2}"; }
close_by() { until_logged "$(closed "$1")" patiently "$(closed "$1")" "${@:2}"; }

start() {
    "$bin/vantrel" --data-dir "$1" 2>"$work/log" &
    game=$!
    window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Vantrel$')
    xdotool windowfocus "$window"
}

quit() {
    kill $game
    wait $game || fail "The game did not end cleanly"
    game=
    ! grep '^error: ' "$work/log" || fail "The game logged an error"
}

picture() {
    import -window "$window" "$work/$1.png"
    # Copied beside and renamed, so that a reader of the gallery never meets half a picture.
    [[ -z ${VANTREL_GALLERY:-} ]] || {
        install -D "$work/$1.png" "$VANTREL_GALLERY/Window-$1.png.partial"
        mv "$VANTREL_GALLERY/Window-$1.png.partial" "$VANTREL_GALLERY/Window-$1.png"
    }
}

start "$work/fresh"
until_logged "$(opened TutorialScreen)" click 930 718
! "$bin/vantrel" --data-dir "$work/fresh" 2>/dev/null || fail "A second copy ran on the same data"
until_logged "$(opened TutorialThaumerTypeScreen)" click 512 200
quit

# A new player's first steps, by clicks alone: the welcome again after the restart, a type, the tutorial's battle, its
# results, the map, then a pack from the shop, and the game comes back to the home screen after a restart.
start "$work/fresh"
until_logged "$(opened TutorialThaumerTypeScreen)" click 930 718
patiently "Activate GUI BattleStartPopup" click 512 400
until_logged "$(opened BattleStartPopup)" click 512 683
# The hinted card, its popup's play button and the guide's bubble, in turn, until the battle is won.
tutorial_battle() {
    click 828 660
    sleep 1
    click 636 440
    sleep 1
    click 897 731
    sleep 0.5
    click 876 427
}
until_logged "$(opened BattleResultsScreen)" tutorial_battle
sleep 3
picture results
close_by BattleResultsScreen click 512 694
until_logged "$(opened PelkAdventureWorldsScreen)" click 512 533
picture map
quit

start "$work/fresh"
until_logged "$(opened MainMenuScreen)" true
# A sale may greet the player first; the back key dismisses it.
sleep 2
! logged "$(opened SaleItemPopup)" || close_by SaleItemPopup xdotool key Escape
open_by TileShopScreen click 880 680
open_by ShopItemStandardDetailsPopup click 508 506
open_by PrePurchaseConfirmationPopup click 675 560
open_by RevealPackPopup click 640 498
logged "ShowPostPurchasePopup - item[ApprenticePack]" || fail "The pack was not bought"
sleep 3
picture pack
close_by RevealPackPopup click 512 677
until_more "$(opened MainMenuScreen)" xdotool key Escape

# A deck change: past the guide's three words, a card dragged from the collection into the deck, and saved.
open_by PelkEditDeckScreen click 512 680
until_more "$(closed TutorialScreen)" click 500 44
# drag X Y: holds the card there and carries it over the deck.
drag() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    sleep 1.5
    for step in $(seq 8); do
        xdotool mousemove --window "$window" $(($1 + (166 - $1) * step / 8)) $(($2 + (360 - $2) * step / 8))
        sleep 0.1
    done
    xdotool mouseup 1
    sleep 1
}
# The collection shows the cards still to find as well; a held one of those only explains itself.
for cell in "446 200" "604 200" "762 200" "920 200" "446 410" "604 410" "762 410" "920 410"; do
    refused=$(count "$(opened NotOwnedOnyxCardPopup)")
    drag $cell
    (($(count "$(opened NotOwnedOnyxCardPopup)") == refused)) || until_more "$(closed NotOwnedOnyxCardPopup)" xdotool key Escape
done
open_by DeckConfirmPopup click 45 44
close_by DeckConfirmPopup click 636 493
for _ in $(seq 20); do grep -qE "player.data.deck.count: (2[1-9])$" "$work/log" && break || sleep 0.5; done
grep -qE "player.data.deck.count: (2[1-9])$" "$work/log" || fail "No card joined the deck"

# An upgrade, as the guide leads it: the card it points at, then the button.
open_by UpgradeRecycleScreen click 695 680
sleep 3
click 308 660
sleep 2
until_logged "Spent Currency - Name[Dust]" patiently "Spent Currency - Name[Dust]" click 612 685
sleep 2
picture upgrade
quit

start "$work/fresh"
until_logged "$(opened MainMenuScreen)" true
quit

# A veteran's data, made by the driver against the clock that the real game will use.
"$bin/vantrel-drive" --quiet --real-date --data-dir "$work/veteran" --save "$bin/../saves/veteran.json" - <<SCRIPT
wait MainMenuScreen
restart
wait MainMenuScreen
tap MainMenuScreen/profile
wait ProfileScreen
run 2
shot $work/windowless.png
SCRIPT

start "$work/veteran"
until_logged "$(opened MainMenuScreen)" true
open_by ProfileScreen click 160 56
sleep 3
picture profile
difference=$(compare -metric RMSE "$work/profile.png" "$work/windowless.png" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/' || true)
awk "BEGIN { exit !($difference < 0.05) }" || fail "The window's picture differs from the windowless one by $difference"

rename() {
    click 712 212
    sleep 1
    xdotool key End BackSpace BackSpace BackSpace BackSpace
    xdotool type Juniper
    xdotool key Return
}
until_logged "Completed for Cmd validateAndSetPlayerName" patiently "Completed for Cmd validateAndSetPlayerName" rename

xdotool windowmove "$window" 0 0 windowsize "$window" 1400 788
sleep 3
picture resized
close_by ProfileScreen xdotool key Escape
quit

"$bin/vantrel-drive" --quiet --real-date --data-dir "$work/veteran" - <<<$'wait MainMenuScreen\ntree MainMenuScreen/profile' | grep -F Juniper
