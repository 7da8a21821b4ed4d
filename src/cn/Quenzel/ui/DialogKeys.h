#pragma once

// The keyboard's answer to the publisher's drawn dialogs (alerts, about, more games, leaderboard,
// registration): Enter presses the dialog's default button ("btnOk", else "btnClose"), Escape
// its cancelling one ("btnCancel", else "btnClose", else "btnOk"). The top-most dialog on the
// publisher's layer answers. The press reaches the button as a click does, so a dialog that is
// still sliding in ignores the key as it ignores the mouse.
class DialogKeys {
public:
    // True when a dialog was up to take the key (Enter or Escape); any other key: false.
    static bool answer(int keyCode);
};
