Nested counting loops whose innermost body clears a cell: no loop in it is simple
It prints the count of innermost rounds modulo 256 as a byte: 198

[-]++++++[>[-]+++++++++[>[-]+++++++++[>[-]+++++++++[>[-]+++++++++[>[-]+++>+<<-]<-]<-]<-]<-]>>>>>>.
