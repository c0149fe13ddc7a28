triangle
Prints a triangle of stars: one star on the first line and one more on
each of the eight lines; loops nest three deep: lines then the copy of
the line length then the stars

Cell zero counts the lines; cell one holds the star; cell two the newline;
cell three the line length; cells four and five are for copying it
++++++++
>>++++++[<+++++++>-]++++++++++
<<
[
  >>>+                           one star more than the line before
  [>+>+<<-]>>[<<+>>-]            copy the length into cell four
  <[<<<.>>>-]                    print that many stars
  <<.                            newline
  <<-
]
