Nested counting loops: three levels of 64 by 64 by 16 rounds around a loop that moves
one cell into the next
It prints nothing

++++++++[>++++++++<-]>[>++++++++[>++++++++<-]>[>++++++++++++++++[>+<-]<-]<<-]
