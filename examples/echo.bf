echo
Prints a prompt and then every byte typed until the end of input
The cell is cleared before each read: at the end of input a read leaves
the cell unchanged so it stays zero and the loop stops

Prompt: a question mark and a space
++++++++[>++++++++>++++<<-]>-.>.<[-]>[-]<
Read and print until the end of input
,[.[-],]
