// placeholder until the terminal backend lands
