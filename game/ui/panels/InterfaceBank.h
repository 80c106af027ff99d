// InterfaceBank: the bank's main panel ("bldg_bank", layout "bank"): the
// daily interest rate, the player's bank balance and the deposit, withdraw
// and invest buttons (their click events come with the layout). The bank
// screen asks for the amount; once it is chosen this panel moves the money
// between the player's cash and bank account, outside the earned and spent
// statistics, and closes the amount view in every case. Main thread only.
#pragma once

#include "game/ui/panels/Interface.h"

class EEvent;

class InterfaceBank : public Interface {
public:
    explicit InterfaceBank(KUIElement *parentElement);
    ~InterfaceBank() override;
    InterfaceBank(const InterfaceBank &) = delete;
    InterfaceBank &operator=(const InterfaceBank &) = delete;

    // The interest text, the balance, the button icons and the listeners.
    void init();
    // The balance text.
    void Refresh();
    // "EVENT_BANK_AMOUNT_CHOSEN_DEPOSIT" (EEventStringFloat): above 0, cash
    // to the bank; then "EVENT_CLOSE".
    void OnDepositChosen(EEvent *event);
    // "EVENT_BANK_AMOUNT_CHOSEN_WITHDRAW": the mirror image.
    void OnWithdrawChosen(EEvent *event);

private:
    void Move(EEvent *event, const char *from, const char *to);
};
