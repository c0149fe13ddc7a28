opcodes
Every command and every instruction the compiler makes from them: moves
and changes one at a time and in runs; a clear loop; other loops; output
and input

Read two bytes and print them
,.>,.
Add the first to the second with a loop and print the sum
<[>+<-]>.
Runs: thirty up and twelve down; then three right and back
++++++++++++++++++++++++++++++.------------.
>>>+++.<<<.
Clear loop then print zero
[-].
Single steps
+.-.>+.<.
