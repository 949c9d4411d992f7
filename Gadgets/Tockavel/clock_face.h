// The clock's face: drawn once a minute into the back buffer, the second hand each second on
// the window.
#pragma once

#include <windows.h>

struct ClockGeometry {
  int xc;  // centre
  int yc;
  int f;   // face diameter
};

// The gradient, the 60 rim marks and the hour and minute hands for time, in rect; e is the unit
// of all sizes (the small-icon height). Returns the face's geometry.
ClockGeometry DrawClockFace(HDC dc, const RECT* rect, int e, const SYSTEMTIME* time);
// The angles of the hands in degrees, clockwise from 12.
double HourAngle(const SYSTEMTIME* time);
double MinuteAngle(const SYSTEMTIME* time);
// The thin second hand from the centre to the rim.
void DrawSecondHand(HDC dc, const ClockGeometry* clock, int second);
