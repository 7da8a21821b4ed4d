# The courses' target lengths: the tick at which a good run passes each course's goal. The
# replay check fails a stored run whose goal tick is below 0.8 or above 1.25 of its course's
# target, so a course that grows too short (or too long) is noticed.
set(course_target_ticks
  A01 2400
  A02 4095
  A03 4968
  A04 2166
  B01 1923
  B02 2889
  B03 3498
  B04 1176
  B05 2133
  C01 2193
  C02 3675
  C03 3018
  C04 1761
  D01 2649
  D02 3543
  D03 2619
  D04 2184
  D05 1101)
