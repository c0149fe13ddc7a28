loops
Nested loops and empty loops: empty loops on a zero cell are skipped;
four loops nested multiply two by three by four by five; a loop whose
body only moves finds the next zero cell; a clear loop nested ten deep

[]
[[][]]
++[>+++[>++++[>+++++<-]<-]<-]>>>.
<<<>+>+<<>[>]++++++++++++++++++++++++++++++++++++++++++++++++.
+[[[[[[[[[[-]]]]]]]]]].
