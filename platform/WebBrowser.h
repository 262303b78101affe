#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The browser control as the submit run uses it, and nothing more.
class WebBrowser
{
public:
    virtual ~WebBrowser() = default;

    // Starts loading the address with a plain GET; the page replaces the one shown.
    virtual void Navigate(const QString &address) = 0;
    // Ends the load in progress, if any; the page stays as far as it got.
    virtual void Stop() = 0;
    // True from Navigate until the page has loaded, well or not, including
    // loads the page starts by itself on the way.
    virtual bool Busy() const = 0;

    // Raised as a load progresses; a Progress of -1 carries no position.
    std::function<void(int32_t Progress, int32_t ProgressMax)> OnProgressChange;
};
