#pragma once

// The addresses behind the program's outside links. They are settings: fixed
// for the life of the program, each held here once and read by every link
// that opens it. Their forms are fixed; hosts, paths and numbers are the
// settings' values.

// Banner 1 and "Join Today!": the prize site's members page, with our
// account number there.
inline constexpr char Offer_URL[] = "http://www.cashwren.example.com/members/join.asp?a=20417";

// Banner 2 and "Signup Today!": the affiliate network's referral page, with
// our referral handle.
inline constexpr char Referral_URL[] = "http://www.fernlight.example.net/referral.asp?a=quillfern";

// The "Submit Now!" banner: the tracking service with our account and the
// promotion's number, then the prize draw's page with each ":", "/" and "."
// written "%3A", "%2F" and "%2E".
inline constexpr char Contest_URL[] =
    "http://track.example.org/track/track.dll?AID=104233&PID=58120"
    "&URL=http%3A%2F%2Fwww%2Ewinapc%2Eexample%2Ecom%2Fdraw%2Ehtml";

// The About box: our homepage (no path) and our mail address.
inline constexpr char Homepage_URL[] = "http://www.tarnwick.example.com";
inline constexpr char Mail_Address[] = "support@tarnwick.example.com";
