#pragma once

// The serial number JUCE's connection to the X server gives its next request: it grows with
// every request sent, so two equal readings mean nothing was asked of the window system.
unsigned long nextXRequestSerial();
