#pragma once
// Screens for tests: each modal show runs the next scripted step with the
// dialog instead of a real event loop. A show nobody scripted fails the test.

#include "Screens.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

class TestScreens : public Screens {
public:
    using Step = std::function<int(QDialog&)>;
    void expect(Step step) { steps_.push_back(std::move(step)); }
    int exec(QDialog& dlg) override
    {
        shown.push_back(dlg.objectName());
        if (steps_.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << dlg.objectName().toStdString();
            return QDialog::Rejected;
        }
        Step s = std::move(steps_.front());
        steps_.pop_front();
        return s(dlg);
    }
    bool allStepsUsed() const { return steps_.empty(); }
    QStringList shown;

private:
    std::deque<Step> steps_;
};
